/*
 * Keeps a statement text beside the saved queries of one database, saves it as a query and runs
 * it. The selection and the statement are separate: select() copies a query's SQL into the
 * statement, which may then be edited, and run() compares the two to decide whether the saved
 * query or the typed text is meant. save() works on the editor's own connection, while run() opens
 * another for itself. Its result carries a statement or finished rows, not an open recordset.
 */
#include "tools/saved_queries.h"

#include "platform/platform.h"

namespace biz::tools {

namespace {

void describe(const dao::DaoError& e) { platform::MsgBox(e.description(), platform::vbOKOnly); }

}  // namespace

bool returnsRows(const QString& statement) {
    // "select * into T from S" is no row-returning statement. One with a leading blank is not
    // recognised either, and run() finds out by executing it.
    const QString upper = statement.toUpper();
    return upper.left(6) == QStringLiteral("SELECT") && !upper.contains(QStringLiteral(" INTO "));
}

SavedQueryEditor::SavedQueryEditor(const QString& path, const QString& connect, OdbcDriverManager& odbc, QObject* parent)
    : QObject(parent), path_(path), connect_(connect), odbc_(odbc) {
    // An error here is not caught and leaves the constructor, so no editor exists without an open
    // database.
    db_ = dao::DBEngine::OpenDatabase(path_, false, false, connect_);
    refresh();
}

SavedQueryEditor::~SavedQueryEditor() {
    if (db_) db_->Close();
}

void SavedQueryEditor::refresh() {
    names_ = dao::QueryDefs(*db_).Names();
    // The statement text stays; without a selection run() treats it as typed.
    selected_ = -1;
    Q_EMIT changed();
}

void SavedQueryEditor::select(int index) {
    if (index < 0 || index >= names_.size()) return;
    selected_ = index;
    statement_ = dao::QueryDefs(*db_).Item(names_[index]).SQL;
    Q_EMIT changed();
}

void SavedQueryEditor::save() {
    try {
        dao::QueryDefs defs(*db_);
        // Yes overwrites the chosen query and keeps the selection; any other answer goes on to
        // saving under a new name.
        if (selected_ >= 0) {
            const QString name = names_[selected_];
            if (platform::MsgBox(QStringLiteral("更新 '") + name + QStringLiteral("' 吗？"), platform::vbYesNo | platform::vbQuestion) ==
                platform::vbYes) {
                dao::QueryDef def = defs.Item(name);
                def.SQL = statement_;
                defs.Update(def);
                return;
            }
        }
        const QString name = platform::InputBox(QStringLiteral("输入新查询名称："));
        // A cancelled prompt and an empty name both end the save with nothing created.
        if (name.isEmpty()) return;
        dao::QueryDef def = defs.Create(name, statement_);
        if (platform::MsgBox(QStringLiteral("这是一个 SQL 传递查询定义吗？"),
                             platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2) == platform::vbYes) {
            const QString connect = platform::InputBox(QStringLiteral("输入 Connect 属性的值："));
            // Without a connect text the query is saved as an ordinary one.
            if (!connect.isEmpty()) {
                def.Connect = connect;
                if (platform::MsgBox(QStringLiteral("查询行是否正在返回？"), platform::vbYesNo | platform::vbQuestion) == platform::vbNo)
                    def.ReturnsRecords = false;
            }
        }
        defs.Update(def);
        refresh();
    } catch (const dao::DaoError& e) {
        describe(e);
    }
}

// Fills the values into the caller's definition in parameter order. An empty answer counts as
// cancelling, so an empty text cannot be given as a value.
bool SavedQueryEditor::askParameterValues(dao::QueryDef& def) {
    for (int i = 0; i < def.Parameters.size(); ++i) {
        const QString answer =
            platform::InputBox(QStringLiteral("为参数 '") + def.Parameters[i].first + QStringLiteral("' 输入值："));
        if (answer.isEmpty()) return false;
        def.setParameter(i, answer);
    }
    return true;
}

QueryRun SavedQueryEditor::showRows(dao::Database& db, const dao::QueryDef& def, const QString& caption) {
    QueryRun r;
    r.caption = caption;
    if (def.isPassThrough()) {
        r.passThrough = true;
        // Cuts the five characters of the "ODBC;" prefix, which the driver manager does not take:
        // "ODBC;DSN=x" becomes "DSN=x".
        r.passThroughRows = odbc_.run(def.Connect.mid(5), def.SQL);
    } else {
        // Opened here so that a statement the engine refuses is reported by the run itself.
        dao::OpenQuery(db, def, dao::dbOpenSnapshot)->Close();
        // The result window gets only this text and not the definition, so the parameter values
        // have to stand in it.
        r.recordSource = dao::InlineParameters(def);
    }
    r.kind = QueryRun::Rows;
    return r;
}

QueryRun SavedQueryEditor::run() {
    if (statement_.isEmpty()) return {};
    QueryRun result;
    try {
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(path_, false, false, connect_);
        dao::QueryDef def;
        QString caption;
        // The saved query runs only while the statement still equals its stored SQL exactly; after
        // an edit the text runs as a temporary query, without parameter prompts.
        const bool saved = selected_ >= 0 && dao::QueryDefs(*db).Item(names_[selected_]).SQL == statement_;
        if (saved) {
            def = dao::QueryDefs(*db).Item(names_[selected_]);
            if (!askParameterValues(def)) {
                result.kind = QueryRun::Cancelled;
                return result;
            }
            caption = def.Name;
        } else {
            def = dao::TemporaryQuery(statement_);
            // The dots are added to short statements too: "DELETE FROM T" gives "DELETE FROM
            // T...".
            caption = statement_.left(32) + QStringLiteral("...");
        }
        // Set after the parameter prompts, so the cancelled return above has no pointer to
        // restore.
        platform::SetPointer(platform::Pointer::Busy);
        try {
            if (returnsRows(statement_) || (def.isPassThrough() && def.ReturnsRecords)) {
                result = showRows(*db, def, caption);
            } else if (def.isPassThrough()) {
                // Run for its effect; returned rows are dropped.
                odbc_.run(def.Connect.mid(5), def.SQL);
                result.kind = QueryRun::Done;
            } else {
                try {
                    dao::ExecuteQuery(*db, def);
                    result.kind = QueryRun::Done;
                } catch (const dao::DaoError& e) {
                    // A row-returning statement that does not begin with SELECT: its rows are shown.
                    // The showing is tried once; its own failure ends the run.
                    if (e.number() != 3065 && e.number() != 3078) throw;
                    result = showRows(*db, def, caption);
                }
            }
        } catch (const dao::DaoError& e) {
            // The pointer is restored before the message box waits for the user.
            platform::SetPointer(platform::Pointer::Default);
            describe(e);
            result = {};
            result.kind = QueryRun::Failed;
            return result;
        } catch (const OdbcError& e) {
            platform::SetPointer(platform::Pointer::Default);
            platform::MsgBox(e.message(), platform::vbOKOnly);
            result = {};
            result.kind = QueryRun::Failed;
            return result;
        }
        platform::SetPointer(platform::Pointer::Default);
    } catch (const dao::DaoError& e) {
        // Reached by errors from before the pointer was made busy, such as a failed opening, so
        // there is nothing to restore.
        describe(e);
        result.kind = QueryRun::Failed;
    }
    return result;
}

}  // namespace biz::tools
