/*
 * Opens query tasks, runs the query of the current task and feeds the master and detail grids of
 * the query view. OpenQueryTask makes the task's result table and its property rows; DispatchQuery
 * reads the query name back from the property bar, finds its catalogue entry and runs that entry's
 * procedure or the plain one. A plain run turns the filled property rows into a clause, refills
 * the result table named by the task key, binds it and sums it. Detail lines follow from the
 * master grid's current row. The session's detail-loading flag links these steps: while it is set,
 * neither a run's bind nor another detail load does anything.
 */
#include "queries/query_run.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/not_built.h"
#include "platform/platform.h"
#include "queries/place_columns.h"
#include "queries/queries_session.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/main_window_view.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "workspace/property_table.h"
#include "workspace/property_values.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"
#include "workspace/work_table.h"
#include "workspace/workspace_session.h"

#include <QDate>

namespace biz {

using runtime::Variant;

namespace {

const QString kFieldListSection = QStringLiteral("查询中显示的字段");
// The statement a grid stands on when it has no result of its own: before each run, under a master
// grid without rows, and on a refresh with an empty tag.
const QString kPlaceholder = QStringLiteral("Select * From Temp");

// The pointer shows the hourglass while a step runs, whatever way it ends.
class BusyPointer {
public:
    BusyPointer() { platform::SetPointer(platform::Pointer::ArrowBusy); }
    ~BusyPointer() { platform::SetPointer(platform::Pointer::Default); }
};

bool blank(const QString& value) { return runtime::Trim(value).isEmpty(); }

// The lists made on first use, when the settings lack them.
void createMissingFieldLists(dao::Database& settings, const QString& name) {
    QList<std::pair<QString, QString>> rows;
    if (name == QStringLiteral("成品入仓库存日报表")) {
        rows << std::pair{name, QStringLiteral("T5,T10,T17,T100,T261,T263,T55,T298,T299")};
    } else if (name == QStringLiteral("销售订单查询")) {
        // The sales orders need two lists: the plain name gives the result columns, the name with
        // "(1)" gives the detail columns that detailStatement asks for. The codes are written
        // without spaces, as the readers split at the comma alone.
        rows << std::pair{name, QStringLiteral("T196,T301,T75,T21,T37,T31,T24,T300,T49,T302,T96")}
             << std::pair{name + QStringLiteral("(1)"), QStringLiteral("T5,T10,T99,T53,T17,T19,T73,T303")};
    }
    if (rows.isEmpty()) return;
    // One transaction for the rows of a name, so that the sales orders do not get a master list
    // without their detail list.
    dao::Transaction transaction(settings);
    for (const auto& [key, shape] : rows)
        settings.Execute(QStringLiteral("Insert Into SysInIs ([Index], Name, Shape) Values (?, ?, ?)"), 0,
                         {Variant(kFieldListSection), Variant(key), Variant(shape)});
    transaction.commit();
}

// Gives the default as text, because the property rows hold text. The date is written with CStr
// and read back with CDate in buildQueryClause; a month has no leading zero, so March gives "3".
QString defaultValue(const QueryDefault& d) {
    switch (d.kind) {
    case DefaultKind::Today:
        return runtime::CStr(runtime::Date());
    case DefaultKind::ThisYear:
        return QString::number(runtime::Year(runtime::Date()));
    case DefaultKind::ThisMonth:
        return QString::number(runtime::Month(runtime::Date()));
    case DefaultKind::Text:
        return d.text;
    }
    return QString();
}

// The error of a run that cannot go on, told with the procedure's tag, and with what the run said
// of it when that is more than the number's standard text (the goods and unit whose formula
// failed, say).
void reportRunError(const QString& tag, int number, const QString& said = QString()) {
    // Tag, number and text are set apart by three blanks, for example "Form1.Command1_Click   13".
    // The run's own words follow only when they add something to the standard text of that number.
    QString text = tag + QStringLiteral("   ") + QString::number(number);
    if (!said.isEmpty() && said != runtime::errorDescription(number)) text += QStringLiteral("   ") + said;
    platform::MsgBox(text, platform::vbCritical);
}

// Runs `step` again after the busy message while the database is busy; any other error shows
// `tag` and its number. False when the step failed.
bool runReported(const QString& tag, const std::function<void()>& step) {
    // Since a busy database makes the whole step run again from its start, a step passed here must
    // bear repeating. The query runs do: refill empties the result table before it writes.
    return retryWhileBusy(step, [&](const StepError& error) {
        reportRunError(tag, error.number, error.description);
        return false;
    });
}

// Blank codes are dropped and the others trimmed, so "T5, ,T10" yields two columns. This also
// covers the single empty entry that splitting an empty field list leaves.
QString columnList(const QStringList& codes) {
    QStringList names;
    for (const QString& c : codes)
        if (!blank(c)) names << dao::SqlName(runtime::Trim(c));
    return names.join(QLatin1Char(','));
}

}  // namespace

// ---------------------------------------------------------------- clause and summary

void QueryClause::add(const QString& before, const Variant& value, const QString& literalValue) {
    // The clause is kept in two forms that must stay in step: text with one question mark per
    // entry in parameters, in the same order, and literal with the values written out. Adding to
    // one form alone would shift the parameters against their marks.
    text += before + QStringLiteral("?");
    parameters << value;
    literal += before + literalValue;
}

// The guard stands in only when no condition was filled. It takes no parameters, so it must be
// complete in itself and must fit where a clause would, behind an existing Where condition.
void QueryClause::guardWith(const QString& guard) {
    if (!text.isEmpty() || guard.isEmpty()) return;
    text = guard;
    literal = guard;
}

// Builds the clause in the order of the condition rows, each part starting with " And ", so the
// statement that takes it needs a condition in front. With date column T49, a from date and an
// Equal row T5 filled, text becomes " And T49 >= ? And T5 = ?" with two parameters; if nothing is
// filled the clause is empty.
QueryClause buildQueryClause(const QList<QueryCondition>& conditions,
                             const std::function<QString(const QString& code)>& valueOf, const QString& dateColumn) {
    QueryClause clause;
    for (const QueryCondition& c : conditions) {
        const QString value = valueOf(c.code);
        // Trimming serves only this test. A value that is kept goes into the clause as typed, with
        // its outer blanks.
        if (blank(value)) continue;
        switch (c.kind) {
        case ClauseKind::DateFrom:
        case ClauseKind::DateTo: {
            // The typed text becomes a date value before it is compared, so the parameter is a
            // date and not a text. A failure here leaves the function before any statement has
            // been run.
            const Variant date = runtime::CDate(Variant(value));
            const QString op = c.kind == ClauseKind::DateFrom ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
            clause.add(QStringLiteral(" And ") + dateColumn + op, date, dao::SqlDate(date.toDate()));
            break;
        }
        case ClauseKind::Equal:
            clause.add(QStringLiteral(" And ") + c.code + QStringLiteral(" = "), Variant(value), dao::SqlQuote(value));
            break;
        case ClauseKind::Pattern: {
            // The value passes through SqlLikeText first and gets its stars afterwards, so the
            // outer stars stay wildcards: "A1" is looked for as "*A1*", anywhere in the field.
            const QString pattern = QStringLiteral("*") + dao::SqlLikeText(value) + QStringLiteral("*");
            clause.add(QStringLiteral(" And ") + c.code + QStringLiteral(" Like "), Variant(pattern), dao::SqlQuote(pattern));
            break;
        }
        }
    }
    return clause;
}

QString querySummaryText(const QString& name, const Variant& count, const QList<std::pair<QString, Variant>>& totals) {
    QString text = name + QStringLiteral("\r\n---查询结果----\r\n单据数: ") + runtime::CStr(count);
    for (const auto& [caption, value] : totals) {
        text += QStringLiteral("   ") + caption + QStringLiteral(": ");
        // A sum over no rows is Null. Its caption is still shown with nothing behind it, so the
        // summary keeps the same items for every result.
        if (!value.isNull() && !value.isEmpty()) text += runtime::CStr(value);
    }
    return text;
}

// ---------------------------------------------------------------- the run

QueryRun::QueryRun(QueriesSession& session, const QueryEntry& entry)
    : session_(session),
      entry_(entry),
      key_(session.workspace().currentTask().key),
      db_(session.data().businessDatabase()) {}

QString QueryRun::wholeTable() const { return QStringLiteral("Select * From ") + key_; }

DataSession& QueryRun::data() const { return session_.data(); }

QString QueryRun::connection() const { return session_.data().businessConnectionString(); }

// The property bar knows its rows by caption, not by code, so the code is translated first. A code
// without a caption gives an empty value, which buildQueryClause treats as a condition not filled
// in.
QString QueryRun::conditionValue(const QString& code) const {
    const QString caption = FieldCaption(session_.data(), code);
    if (caption.isEmpty()) return QString();
    return session_.workspace().propertyBar().values().value(Variant(caption));
}

QueryClause QueryRun::clause() const {
    QueryClause c = buildQueryClause(entry_.conditions, [this](const QString& code) { return conditionValue(code); });
    c.guardWith(entry_.guard);
    return c;
}

// The columns a run fills. Storage place columns are not among them, although LoadTableColumns
// adds them to the result table; a procedure that wants them filled has to name them itself.
QStringList QueryRun::columns() const {
    if (!entry_.fixedColumns.isEmpty()) return entry_.fixedColumns;
    return GetQueryFieldList(*session_.data().settingsDatabase(), entry_.name).split(QLatin1Char(','));
}

// Emptying and filling the result table are one transaction on the business database. If writes
// throws, commit is not reached, so writes must go through this same database object and must not
// commit by itself.
void QueryRun::refill(const std::function<void()>& writes) {
    dao::Transaction transaction(*db_);
    db_->Execute(QStringLiteral("Delete From ") + dao::SqlName(key_));
    writes();
    transaction.commit();
}

// An empty recordSource means the whole result table. The move to the last row has to follow the
// bind, since it acts on the rows just bound, and it can already bring up the detail lines of that
// row.
void QueryRun::bind(const QString& recordSource) {
    if (session_.queryDetailLoading()) return;
    QueryPaneView& view = session_.queryPaneView();
    const int data = entry_.boundData();
    view.bind(data, connection(), recordSource.isEmpty() ? wholeTable() : recordSource);
    if (entry_.moveLast) view.moveLast(data);
}

void QueryRun::writeSummary() {
    QueryPaneView& view = session_.queryPaneView();
    if (entry_.noSummary) {
        view.setSummary(kNoSummary);
        return;
    }
    // For two summary items the statement reads Count(*) As Num_S, Sum(...) As S0, Sum(...) As S1.
    // The number in the alias is the item's place in the entry, by which the totals are matched to
    // their captions below.
    QString sql = QStringLiteral(" SELECT Count(*) As Num_S");
    for (int i = 0; i < entry_.summary.size(); ++i)
        sql += QStringLiteral(", Sum(%1) As S%2").arg(entry_.summary.at(i).expression).arg(i);
    sql += QStringLiteral(" FROM ") + dao::SqlName(key_);
    // Aggregates without Group By give exactly one row, even over an empty result table, so the
    // values are read without an Eof test.
    auto rs = db_->OpenRecordset(sql, dao::dbOpenSnapshot);
    QList<std::pair<QString, Variant>> totals;
    for (int i = 0; i < entry_.summary.size(); ++i)
        totals << std::pair{entry_.summary.at(i).caption, rs->Value(QStringLiteral("S%1").arg(i))};
    view.setSummary(querySummaryText(entry_.name, rs->Value(QStringLiteral("Num_S")), totals));
}

void runPlainQuery(QueryRun& run) {
    // Columns and clause are worked out before refill starts. A condition that cannot be converted
    // therefore ends the run while the previous result is still in the table.
    const QString columns = columnList(run.columns());
    const QueryClause clause = run.clause();
    run.refill([&] {
        // One column list serves both the Insert and the Select, which pairs the columns by
        // position and requires the source to have each of them. The NoS condition gives the
        // clause something to join: with T5 filled as an Equal row the end reads "Where NoS >= 0
        // And T5 = ?".
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns +
                             QStringLiteral(")   SELECT ") + columns + QStringLiteral(" FROM ") + dao::SqlName(run.entry().source) +
                             QStringLiteral(" Where NoS >= 0 ") + clause.text,
                         0, clause.parameters);
    });
    // Binding and summing come after the commit, so both read the finished table.
    run.bind();
    run.writeSummary();
}

// ---------------------------------------------------------------- column lists

namespace {

// The lists of shown fields read whole, first row of a name first, keyed as the engine compares
// names. A run asks for its list several times (columns, master and detail statements).
class FieldLists {
public:
    explicit FieldLists(dao::Database& settings) {
        auto rs = settings.OpenRecordset(
            QStringLiteral("Select Name, Shape From SysInIs Where [Index] = ? Order By rowid"), dao::dbOpenSnapshot, 0,
            {Variant(kFieldListSection)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant name = rs->Value(QStringLiteral("Name"));
            if (name.isNull()) continue;
            const QString key = dao::TextKey(name.displayText());
            // The shape is stored unconverted, and a later row of the same name is ignored, so
            // with duplicates the one with the lowest rowid counts.
            if (!shapes_.contains(key)) shapes_.insert(key, rs->Value(QStringLiteral("Shape")));
        }
    }
    // Converted here, so that an unreadable shape fails the one name that has it.
    QString shapeOf(const QString& name) const {
        // An unknown name and an empty shape look the same to the caller; LoadTableColumns takes
        // either as a sign that the list has to be made.
        const auto found = shapes_.constFind(dao::TextKey(name));
        return found == shapes_.constEnd() ? QString() : runtime::CStr(*found);
    }

private:
    QHash<QString, Variant> shapes_;
};

}  // namespace

QString GetQueryFieldList(dao::Database& settings, const QString& name) {
    // Inside a transaction the one row is read rather than the whole section.
    if (const auto lists = settings.KeptOutsideTransaction<FieldLists>(QStringLiteral("SysInIs/") + kFieldListSection,
                                                                       [&] { return FieldLists(settings); }))
        return lists->shapeOf(name);
    auto rs = settings.OpenRecordset(
        QStringLiteral("Select * From SysInIs Where [Index] = ? and Name = ?"), dao::dbOpenSnapshot, 0,
        {Variant(kFieldListSection), Variant(name)});
    if (rs->Eof()) return QString();
    return runtime::CStr(rs->Value(QStringLiteral("Shape")));
}

// Gives the columns for a new result table and may write to the settings on the way, when the list
// is empty and createMissingFieldLists knows the name. For other names the result is then an empty
// list.
QStringList LoadTableColumns(const DataSession& data, const QString& name) {
    const dao::DatabasePtr settings = data.settingsDatabase();
    QString shape = GetQueryFieldList(*settings, name);
    if (shape.isEmpty()) {
        createMissingFieldLists(*settings, name);
        shape = GetQueryFieldList(*settings, name);
    }
    QStringList codes = shape.split(QLatin1Char(','));
    // "T5,T10," splits into T5, T10 and an empty entry, and an empty shape into one empty entry.
    // Only that last entry is removed; empty ones further in stay.
    if (!codes.isEmpty() && codes.last().isEmpty()) codes.removeLast();
    if (name == QStringLiteral("成品入仓库存日报表")) {
        // The places go behind the listed codes. createResultTable relies on this order to tell
        // the two apart.
        for (const PlaceColumn& place : placeColumns(*data.businessDatabase(), codes)) codes << place.column;
    }
    return codes;
}

// ---------------------------------------------------------------- opening a query task

QString currentQueryName(WorkspaceSession& workspace) {
    return GetPropertyValue(workspace.propertyBar(), Variant(FieldCaption(workspace.data(), field::queryName)));
}

namespace {

// The result table: the dictionary's columns, then the storage places as number columns.
void createResultTable(const DataSession& data, const TaskKind& kind, const QString& key, const QueryEntry& entry,
                       const QStringList& columns) {
    QStringList codes = columns;
    QStringList places;
    if (entry.placeColumns) {
        const QStringList listed =
            GetQueryFieldList(*data.settingsDatabase(), entry.name).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The list is read again only for its length. With 9 listed codes and 3 places, columns
        // has 12 entries: the first 9 go to CreateWorkTable and the last 3 become number fields
        // here.
        places = codes.mid(listed.size());
        codes = codes.mid(0, listed.size());
    }
    CreateWorkTable(data, kind, key, codes, int(codes.size()));
    if (places.isEmpty()) return;
    dao::DatabasePtr db = data.businessDatabase();
    dao::TableDef table = db->TableDefs().Item(key);
    for (const QString& place : places)
        if (!blank(place)) table.AppendField(table.CreateField(runtime::Trim(place), dao::dbDouble));
}

}  // namespace

void OpenQueryTask(QueriesSession& session, const QString& name) {
    BusyPointer busy;
    // 2. The right is asked at every opening of a query, also while a query task is current: a
    // clerk whose report right was taken away opens no further report (the one shown stays).
    const bool current = session.workspace().currentTask().kind == TaskKindId::Query;
    // When a query task is already current it is passed both as the task to enter and as the one
    // shown, and the layout is not applied again. A refusal returns before any table or property
    // row is made.
    const CurrentTask shown = current ? session.workspace().currentTask() : CurrentTask{};
    if (!EnterTaskKind(session.workspace(), current ? shown : CurrentTask{TaskKindId::Query, QString()}, shown)) return;
    if (!current) ApplyTaskLayout(session.workspace());
    // 3, 4.
    if (session.workspace().lineGridView().isPresent()) session.workspace().lineGridState().setAllowAddNew(false);
    QueryPaneView& view = session.queryPaneView();
    view.prepareQueryView();

    // 5, 6. The key, the result table and the property layout are made together: a start cut
    // short leaves no half-made task.
    const QueryEntry* entry = findQuery(name);
    if (entry && entry->settlementListFirst) session.queryNeighbours().buildSettlementList();
    // Read before NewTask, so a missing field list is written to the settings before the task's
    // own tables are begun. A name outside the catalogue gives no columns; its task still opens,
    // but without result table or property rows.
    const QStringList columns =
        entry ? (entry->fixedColumns.isEmpty() ? LoadTableColumns(session.data(), name) : entry->fixedColumns)
              : QStringList();
    NewTask(session.workspace(), [&] {
        if (!entry) return;
        const QString key = session.workspace().currentTask().key;
        createResultTable(session.data(), session.workspace().currentKind(), key, *entry, columns);
        dao::DatabasePtr temp = session.data().tempDatabase();
        // The old property rows are removed and the new ones written in one transaction, so the
        // property table is not left emptied halfway.
        dao::Transaction layout(*temp);
        ResetPropertyTable(*temp, key);
        // The query name is row 0 and the conditions follow from row 1. The choice of the start
        // row below counts on this.
        QStringList rows{field::queryName};
        for (const QueryCondition& c : entry->conditions) rows << c.code;
        FillPropertyTable(session.data(), key, rows, int(rows.size()), int(rows.size()));
        layout.commit();
    });
    const QString key = session.workspace().currentTask().key;
    PropertyBar& bar = session.workspace().propertyBar();
    PropertyValues& rows = bar.values();
    if (entry) {
        FillPropertyGrid(session.data(), rows, session.data().state().programFolder + QStringLiteral("Temp.mdb"), key);
        // Defaults are set by caption after FillPropertyGrid, because the rows they go into come
        // from it.
        for (const QueryDefault& d : entry->defaults)
            rows.setValue(Variant(FieldCaption(session.data(), d.code)), Variant(defaultValue(d)));
        // FirstCondition is row 1. A query without conditions has only the name row, so row 0 is
        // chosen instead.
        if (entry->startRow != StartRow::Unchanged && rows.rowCount() > 0)
            rows.setCurrentRow(entry->startRow == StartRow::FirstCondition && rows.rowCount() > 1 ? 1 : 0);
    }
    // 7.
    if (propertyBarVisible(session.workspace().propertyBarPaneView())) {
        rows.setCurrentColumn(1);
        session.workspace().propertyBarPaneView().focusGrid();
    }
    // 8.
    bar.setButtonEnabled(0, true);
    bar.setButtonEnabled(1, true);
    // Button 0 reads the kind's name, as the settlement task's search compares it.
    bar.setButtonCaption(0, taskKind(TaskKindId::Query).name);
    bar.setButtonCaption(1, QStringLiteral("退出"));
    bar.setOptionEnabled(0, false);
    bar.setOptionEnabled(1, false);
    bar.setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(key));
    // 9.
    rows.setValue(Variant(FieldCaption(session.data(), field::queryName)), Variant(name));
    // 10.
    SyncTaskList(session.workspace(), TaskListSync::Register);
    SyncTaskList(session.workspace(), TaskListSync::Read);
    SaveRestoreTaskState(session.workspace(), TaskStateSync::Save);
    // 11 to 13.
    view.layout();
    if (entry) BindDisplayGrids(session.workspace());
    // The flag has to be down before a run at opening, or QueryRun::bind would return without
    // binding the result.
    session.setQueryDetailLoading(false);
    if (session.workspace().mainWindowView().paneWindowState(4) != 1) view.layout();
    // 14.
    if (entry && entry->runsAtOpen) DispatchQuery(session);
    // 15.
    if (session.workspace().mainWindowView().isPresent()) session.workspace().mainWindowView().setPaneVisible(3, false);
}

// ---------------------------------------------------------------- running

namespace {
// LoadDetailLines; `unlessLoaded`: not again when the detail grid shows the current master row's
// lines already.
void loadDetailLines(QueriesSession& session, bool unlessLoaded);
}  // namespace

// A run that fails is reported and the method goes on: the detail grid and the layout are still
// brought up to date. A name that is not in the catalogue leaves both sources on the placeholder.
void DispatchQuery(QueriesSession& session) {
    BusyPointer busy;
    const QString name = currentQueryName(session.workspace());
    QueryPaneView& view = session.queryPaneView();
    const QString connection = session.data().businessConnectionString();
    // Both sources are reset before the run. Afterwards loadDetailLines can tell by the source of
    // grid 2 whether the run itself has already bound the lines of the current row.
    view.setSource(1, connection, kPlaceholder);
    view.setSource(2, connection, kPlaceholder);
    if (const QueryEntry* entry = findQuery(name)) {
        if (!entry->landed()) {
            sayNotAvailable(name);
        } else {
            runReported(entry->procedureName, [&] {
                QueryRun run(session, *entry);
                if (entry->procedure)
                    entry->procedure(run);
                else
                    runPlainQuery(run);
            });
        }
    }
    loadDetailLines(session, true);
    view.layout();
}

void RunQueryCommand(QueriesSession& session) {
    QueryPaneView& view = session.queryPaneView();
    view.clearMasterRowMemory();
    DispatchQuery(session);
    runReported(QStringLiteral("Form1.Command1_Click"), [&] {
        // Grids that are hidden or have no source are passed over. The detail lines are loaded
        // after both requeries, and bound even if the statement is unchanged, so that they belong
        // to the master row current by then.
        for (int grid : {2, 1})
            if (view.gridShown(grid) && !view.recordSource(grid).isEmpty()) view.requery(grid);
        LoadDetailLines(session);
        SaveRestoreTaskState(session.workspace(), TaskStateSync::Save);
    });
}

// ---------------------------------------------------------------- detail lines

QString detailStatement(const DataSession& data, const QueryEntry& entry,
                        const std::function<std::optional<QString>(const QString&)>& masterText) {
    const DetailSource& d = entry.detail;
    if (d.lineTable.isEmpty() || d.stockDistribution) return QString();
    // The master column may go by the code or by its caption, so both are tried. No such column
    // gives no statement, whereas an empty text is a value and is searched for.
    std::optional<QString> number = masterText(d.numberField);
    if (!number) number = masterText(FieldCaption(data, d.numberField));
    if (!number) return QString();
    const QString list = GetQueryFieldList(*data.settingsDatabase(), entry.name + QStringLiteral("(1)"));
    // The number is written into the statement as a quoted literal, because the grid is bound to
    // plain statement text that carries no parameters.
    return QStringLiteral("Select  ") + columnList(list.split(QLatin1Char(','))) +
           QStringLiteral(" From ") + dao::SqlName(d.lineTable) + QStringLiteral(" Where ") + d.numberField + QStringLiteral(" = ") +
           dao::SqlQuote(*number);
}

namespace {

// The stock of the master row's goods in each storage place, into CaXunTemp of Temp.mdb.
QString fillStockDistribution(const DataSession& data, QueryPaneView& view) {
    dao::DatabasePtr temp = data.tempDatabase();
    // The table is made on first use and then kept; later calls only empty and refill it. The
    // field constants used here must name the same columns as the codes spelled out in the Insert
    // and Select below.
    if (!temp->TableDefs().Exists(QStringLiteral("CaXunTemp"))) {
        dao::TableDef def = temp->CreateTableDef(QStringLiteral("CaXunTemp"));
        dao::FieldDef nos = def.CreateField(QStringLiteral("NoS"), dao::dbLong);
        nos.Attributes |= dao::dbAutoIncrField;
        def.AppendField(nos);
        def.AppendField(def.CreateField(field::goodsCode, dao::dbText, 50));
        def.AppendField(def.CreateField(field::goodsName, dao::dbText, 50));
        def.AppendField(def.CreateField(field::stockQuantity, dao::dbDouble));
        def.AppendField(def.CreateField(field::storagePlace, dao::dbText, 50));
        temp->TableDefs().Append(def);
    }
    std::optional<QString> goods = view.masterText(field::goodsCode);
    if (!goods) goods = view.masterText(FieldCaption(data, field::goodsCode));
    dao::DatabasePtr business = data.businessDatabase();
    dao::Transaction transaction(*temp);
    // Emptied even when the master row yields no goods code, so the grid then shows no rows rather
    // than the stock of the goods before.
    temp->Execute(QStringLiteral("Delete From CaXunTemp"));
    if (goods) {
        auto places = business->OpenRecordset(QStringLiteral("Select * From Huo4Wei4"), dao::dbOpenSnapshot);
        for (; !places->Eof(); places->MoveNext()) {
            // Each storage place has a stock table of its own, named by its Index: 3 gives
            // Huo4Wei4_3. The first row for the goods is taken, and a place without one adds no
            // line.
            const QString table = QStringLiteral("Huo4Wei4_") + runtime::CStr(places->Value(QStringLiteral("Index")));
            auto stock = business->OpenRecordset(QStringLiteral("Select T5,T10,T55 From ") + dao::SqlName(table) +
                                                     QStringLiteral(" Where T5 = ?"),
                                                 dao::dbOpenSnapshot, 0, {Variant(*goods)});
            if (stock->Eof()) continue;
            temp->Execute(QStringLiteral("Insert Into CaXunTemp (T22, T5, T10, T55) Values (?, ?, ?, ?)"), 0,
                          {places->Value(field::storagePlace), stock->Value(field::goodsCode),
                           stock->Value(field::goodsName), stock->Value(field::stockQuantity)});
        }
    }
    transaction.commit();
    return QStringLiteral("Select T22,T5,T10,T55 From CaXunTemp");
}

// Clears the flag however the load ends.
class DetailLoading {
public:
    // While the flag is set, row changes caused by binding the detail grid cannot start a second
    // load.
    explicit DetailLoading(QueriesSession& session) : session_(session) { session_.setQueryDetailLoading(true); }
    ~DetailLoading() { session_.setQueryDetailLoading(false); }

private:
    QueriesSession& session_;
};

}  // namespace

namespace {

void loadDetailLines(QueriesSession& session, bool unlessLoaded) {
    QueryPaneView& view = session.queryPaneView();
    // Detail lines need both grids on view; a query with one grid alone leaves here with its
    // source untouched.
    if (!view.gridShown(1) || !view.gridShown(2)) return;
    if (session.queryDetailLoading()) return;
    DetailLoading loading(session);
    const DataSession& data = session.data();
    if (!view.masterHasRows()) {
        view.bind(2, data.businessConnectionString(), kPlaceholder, false);
        return;
    }
    const QueryEntry* entry = findQuery(currentQueryName(session.workspace()));
    // This test comes before the one for the stock distribution, so an entry with
    // stockDistribution must also have a lineTable, although its name is not used in that
    // statement.
    if (!entry || entry->detail.lineTable.isEmpty()) return;
    if (entry->detail.stockDistribution) {
        const QString statement = fillStockDistribution(data, view);
        // CaXunTemp lies in the temporary database, so this bind takes that connection, unlike the
        // other detail statements.
        view.bind(2, data.tempConnectionString(), statement);
        return;
    }
    const QString statement =
        detailStatement(data, *entry, [&](const QString& column) { return view.masterText(column); });
    if (statement.isEmpty()) return;
    // A run starts the detail grid on the placeholder; showing this statement already, it was
    // bound during the run, when the master grid moved to its last row: the lines are there.
    if (unlessLoaded && view.recordSource(2) == statement) return;
    view.bind(2, data.businessConnectionString(), statement);
}

}  // namespace

void LoadDetailLines(QueriesSession& session) { loadDetailLines(session, false); }

// Binds the shown grids again to the statement in their tag without running the query. Each grid
// is reported on its own, so an error in the first does not keep the second from being bound.
void RefreshQueryView(QueriesSession& session) {
    QueryPaneView& view = session.queryPaneView();
    view.layout();
    const QString connection = session.data().businessConnectionString();
    for (int data : {1, 2}) {
        if (!view.gridShown(data)) continue;
        const QString tag = view.tag(data);
        runReported(QStringLiteral("Form2.ListView1_DblClick"), [&] {
            view.bind(data, connection, tag.isEmpty() ? kPlaceholder : tag, false);
        });
    }
}

// Only OpenQuery uses queryName. The report and the two exports are handed to the session's
// neighbours and neither open a query task here nor touch the grids.
void RunQueryMenuItem(QueriesSession& session, MenuAction action, const QString& queryName) {
    switch (action) {
    case MenuAction::Nothing:
        return;
    case MenuAction::OpenQuery:
        OpenQueryTask(session, queryName);
        return;
    case MenuAction::CumulativeSalesReport:
        session.queryNeighbours().showCumulativeSalesReport();
        return;
    case MenuAction::PaperStockPriceListExport:
        session.queryNeighbours().exportPaperStockPriceList();
        return;
    case MenuAction::TraderNetBalanceExport:
        session.queryNeighbours().exportTraderNetBalance();
        return;
    }
}

}  // namespace biz
